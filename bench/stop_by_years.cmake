zarvo_add_bench(bench_stop_by_years SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StopByYearsBench.cpp LIBS datastore)
