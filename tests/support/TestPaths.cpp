/*
 * Hands out path strings that the build defines as TAVOR_PATH_ macros; this file does not compile
 * unless all six are defined.
 */
#include "support/TestPaths.h"

namespace tavor::test::paths {

const char* HostProgram() { return TAVOR_PATH_HOST_PROGRAM; }
const char* BuiltResourceDir() { return TAVOR_PATH_BUILT_RESOURCE_DIR; }
const char* SampleContentDir() { return TAVOR_PATH_SAMPLE_CONTENT_DIR; }
const char* SourceResourceDir() { return TAVOR_PATH_SOURCE_RESOURCE_DIR; }
const char* TextLookups() { return TAVOR_PATH_TEXT_LOOKUPS; }
const char* SourceDir() { return TAVOR_PATH_SOURCE_DIR; }

}  // namespace tavor::test::paths
