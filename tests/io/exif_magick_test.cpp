// ImageMagick reads the files that the rewrites leave: a JPEG and an LZW
// TIFF made by ImageMagick itself get the Exif data of a block, and
// ImageMagick then finds those data and the same pixels as before.
#include <cstdio>
#include <cstdlib>

#include "tests/io/exif_fixture.h"
#include "tests/io/outside_tools.h"

namespace {
// Decodes to bare RGB, three bytes a pixel without a header, so that two files can be compared by
// picture although their bytes differ.
std::string Pixels(const std::string& path) { return Output("convert '" + path + "' -depth 8 rgb:- 2>/dev/null"); }

void CameraBlock(c_Exif* exif) {
  PutEntry(&exif->ifd0, 0x010F, kIfdAscii, 11, std::string("Lumivo Cam\0", 11));
  PutEntry(&exif->ifd0, 0x011A, kIfdRational, 1, U32({72, 1}));
  // The two pointers hold 1, which lies inside the TIFF header and can be no IFD. The rewrite has
  // to put real offsets here, or the Exif and GPS values could not be found.
  PutEntry(&exif->ifd0, 0x8769, kIfdLong, 1, U32({1}));
  PutEntry(&exif->ifd0, 0x8825, kIfdLong, 1, U32({1}));
  PutEntry(&exif->exif, 0x829D, kIfdRational, 1, U32({28, 10}));
  PutEntry(&exif->exif, 0x829A, kIfdRational, 1, U32({1, 60}));
  PutEntry(&exif->exif, 0x9003, kIfdAscii, 20, std::string("2004:01:02 03:04:05\0", 20));
  // Differs on purpose from the saved picture's width: after the rewrite this tag must read 64.
  PutEntry(&exif->exif, 0xA002, kIfdLong, 1, U32({3000}));
  PutEntry(&exif->gps, 0x0001, kIfdAscii, 2, std::string("N\0", 2));
}

using ExifMagick = ExifTest;

TEST_F(ExifMagick, JpegStaysAJpegWithTheExifData) {
  if (!HaveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  const std::string saved = folder.File("saved.jpg"), thumb = folder.File("thumb.jpg");
  ASSERT_EQ(std::system(("convert -size 64x48 gradient:red-blue -quality 90 '" + saved + "'").c_str()), 0);
  ASSERT_EQ(std::system(("convert -size 16x12 xc:green '" + thumb + "'").c_str()), 0);
  const std::string before = Pixels(saved);
  // 64 * 48 * 3 = 9216 bytes. Without this check a failed decoding would give two empty strings
  // that compare as equal.
  ASSERT_EQ(before.size(), 64u * 48 * 3);
  c_Exif exif;
  CameraBlock(&exif);
  const std::vector<uint8_t> thumbBytes = ReadFileBytes(thumb);
  ASSERT_EQ(exif.WriteJpeg(saved.c_str(), 64, 48, thumbBytes.data(), static_cast<int32_t>(thumbBytes.size())), 0);
  EXPECT_EQ(Output("identify -format '%[EXIF:Make]|%[EXIF:FNumber]|%[EXIF:ExposureTime]|%[EXIF:GPSLatitudeRef]|"
                   "%[EXIF:PixelXDimension]|%[EXIF:DateTimeOriginal]' '" + saved + "'"),
            "Lumivo Cam|28/10|1/60|N|64|2004:01:02 03:04:05");
  EXPECT_EQ(Pixels(saved), before);
  // The thumbnail comes back out whole.
  c_Exif back;
  ASSERT_EQ(back.Open(saved.c_str()), 0);
  // Exactly as large as the thumbnail, so the count returned and the bytes must both match.
  std::vector<uint8_t> again(thumbBytes.size());
  ASSERT_EQ(back.GetThumbnail(again.data(), static_cast<int>(again.size()), nullptr),
            static_cast<int>(thumbBytes.size()));
  EXPECT_EQ(again, thumbBytes);
}

TEST_F(ExifMagick, TiffKeepsItsPixelsAndGainsTheExifData) {
  if (!HaveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  // One compressed file with a predictor and one uncompressed big-endian file, each written over
  // the same path.
  for (const char* options : {"-compress LZW -define tiff:predictor=2", "-compress None -endian MSB"}) {
    const std::string saved = folder.File("saved.tif");
    ASSERT_EQ(std::system(("convert -size 64x48 gradient:red-blue " + std::string(options) + " '" + saved + "'").c_str()),
              0);
    const std::string before = Pixels(saved);
    ASSERT_EQ(before.size(), 64u * 48 * 3);
    c_Exif exif;
    CameraBlock(&exif);
    ASSERT_EQ(exif.WriteTiff(saved.c_str(), 64, 48), 0) << options;
    // Error output is joined in, so that complaints about the file's structure are searched too.
    const std::string info = Output("identify -verbose '" + saved + "' 2>&1");
    EXPECT_NE(info.find("exif:FNumber: 2.8"), std::string::npos) << options << info;
    EXPECT_NE(info.find("Lumivo Cam"), std::string::npos) << options;
    // Without its first letter the word matches in either case.
    EXPECT_EQ(info.find("arning"), std::string::npos) << options << info;
    EXPECT_EQ(Pixels(saved), before) << options;
  }
}
}  // namespace
