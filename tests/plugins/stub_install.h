// Puts the test-only stub plug-ins into a folder under any name, with the
// text that tells them what to do (stub/stub_reader.cpp, stub_writer.cpp).
#pragma once

#include <string>

enum class StubKind { Reader, Writer, ReaderWithoutInfo, WriterWithoutInfo };

// folder/NAME.dll (NAME.so natively) and folder/NAME.txt; false when the
// copy fails.
bool InstallStub(const std::string& folder, const std::string& name, StubKind kind, const std::string& text);
// What the stub NAME logged in folder (its text had "log"); "" when nothing.
std::string StubLog(const std::string& folder, const std::string& name);
