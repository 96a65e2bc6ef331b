zarvo_add_bench(bench_purge_in_use SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PurgeInUseBench.cpp LIBS datastore)
