# Every library comes from the system (scripts/setup installs the Debian packages).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)

if(ROLLSHOT_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ROLLSHOT_BENCH)
  find_package(benchmark REQUIRED)
endif()
