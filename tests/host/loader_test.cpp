// The MEX files need libmx.so and libmex.so; in these tests the loader must take the stand-in
// host's, already loaded by the test program, never the empty shims staged beside the
// toolbox (which would leave every host function to whatever else defines it).
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "hostcall.h"

namespace {

std::vector<std::string> loadedObjects() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *data) {
        static_cast<std::vector<std::string> *>(data)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  return paths;
}

bool endsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Loader, MexFilesUseTheStandInLibrariesNotTheStagedShims) {
  ASSERT_NE(loadDeliverable("kronrows"), nullptr);
  const std::string shims = std::string(STAGE_DIR) + "/lib/";
  const std::string standin = std::string(STANDIN_DIR) + "/";
  for (const char *lib : {"libmx.so", "libmex.so"}) {
    int fromStandin = 0;
    for (const std::string &path : loadedObjects()) {
      EXPECT_NE(path, shims + lib) << "the staged shim was loaded";
      if (endsWith(path, std::string("/") + lib)) {
        EXPECT_EQ(path, standin + lib);
        ++fromStandin;
      }
    }
    EXPECT_EQ(fromStandin, 1) << lib;
  }
}

}  // namespace
