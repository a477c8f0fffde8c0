# The Linux back-ends of the security facade (this folder): OpenSSL for
# certificates (through platform/certstore), libcurl for HTTPS, libxml2 for
# signing and schemas; the Windows-family back-ends on the same layers.
# Included at the end of src/dfe/CMakeLists.txt (after dfe and dfe_test).
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(LibXml2 REQUIRED)
target_link_libraries(dfe PRIVATE OpenSSL::SSL OpenSSL::Crypto CURL::libcurl LibXml2::LibXml2)
# Certificates, digests and signatures go through the certificate store layer.
target_link_libraries(dfe PUBLIC platform_certstore)

# The tests make their own certificates and HTTPS server with OpenSSL.
target_link_libraries(dfe_test PRIVATE OpenSSL::SSL OpenSSL::Crypto)

# Signing and validation timings, run by hand (not a ctest test):
#   build/src/dfe/dfe_ssl_bench
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(dfe_ssl_bench ${CMAKE_CURRENT_LIST_DIR}/tools/xmlsign_bench.cpp)
  target_link_libraries(dfe_ssl_bench PRIVATE dfe OpenSSL::SSL OpenSSL::Crypto benchmark::benchmark)
  target_compile_definitions(dfe_ssl_bench PRIVATE VNF_SHARED_DIR="${VNF_SHARED_DIR}")
endif()
