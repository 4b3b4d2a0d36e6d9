/*
 * Takes a file through the reader calls as far as a filled canvas, and can save that canvas again.
 * The reader's report passes through the global g_NewCanvReq, which each opening clears and
 * refills, so the request of the opening before is lost.
 */
#include "tests/io/open_document.h"

#include <vector>

#include "core/doc/canv_build.h"
#include "core/doc/new_canv_req.h"
#include "io/plugin/plugin.h"

std::unique_ptr<BuiltCanvas> OpenDocument(const std::string& path) {
  std::vector<int> arrays(4 * 1024, 0);
  int width = 0, height = 0, count = 0;
  NewCanvReqClear(&g_NewCanvReq);
  // The buffer is split into four runs of 1024 ints; the third is filled here but not handed to
  // the request.
  if (!PlugGetImageInfo(path.c_str(), &width, &height, arrays.data(), arrays.data() + 1024, arrays.data() + 2048,
                        arrays.data() + 3072, &count, 1) ||
      !NewCanvReqTakeImageInfo(&g_NewCanvReq, path.c_str(), width, height, arrays.data(), arrays.data() + 1024,
                               arrays.data() + 3072, count))
    return nullptr;
  CanvBuildEnv env = {};
  env.loadFile = PlugLoadFile;
  return std::make_unique<BuiltCanvas>(g_NewCanvReq, env);
}

int SaveOpenedAs(const std::string& source, const std::string& path) {
  auto doc = OpenDocument(source);
  if (!doc || !doc->ok()) return -1;
  int saved = 0;
  return PlugSaveFile(doc->get(), -1, -1, -1, -1, path.c_str(), 0, &saved);
}
