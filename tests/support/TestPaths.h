#pragma once
// The build's own paths that tests read. They are compiled into one file
// (TestPaths.cpp), not given to every test file: a checkout elsewhere then
// compiles the same test files again, which come from the compiler cache.
namespace tavor::test::paths {

const char* HostProgram();        // the client host program
const char* BuiltResourceDir();   // resources the build makes
const char* SampleContentDir();   // the sample content tree the build makes
const char* SourceResourceDir();  // resources/ of the source tree
const char* TextLookups();        // the texts the code looks up (a scan of the sources)
const char* SourceDir();          // the source tree

}  // namespace tavor::test::paths

#define TAVOR_HOST_PROGRAM ::tavor::test::paths::HostProgram()
#define TAVOR_BUILT_RESOURCE_DIR ::tavor::test::paths::BuiltResourceDir()
#define TAVOR_SAMPLE_CONTENT_DIR ::tavor::test::paths::SampleContentDir()
#define TAVOR_SOURCE_RESOURCE_DIR ::tavor::test::paths::SourceResourceDir()
#define TAVOR_TEXT_LOOKUPS ::tavor::test::paths::TextLookups()
#define TAVOR_TEST_SOURCE_DIR ::tavor::test::paths::SourceDir()
