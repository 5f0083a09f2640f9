# Read by ctest after the discovered test lists (the test programs' <target>_TESTS).
# The long tests: their cost puts them first in a parallel run, PROCESSORS keeps them from all
# running at once with the rest of the suite (each drives Mesa's rasterizer on two threads), and
# their timeout is at least three times what they take on 8 busy cores under the address sanitizer.
# One row: test name, cost (seconds alone, release), timeout (seconds).
set(vorlune_long_tests
)

set(vorlune_all_tests)
foreach(program ${vorlune_test_programs})
  list(APPEND vorlune_all_tests ${${program}_TESTS})
endforeach()

list(LENGTH vorlune_long_tests count)
set(index 0)
while(index LESS count)
  math(EXPR cost_index "${index} + 1")
  math(EXPR timeout_index "${index} + 2")
  list(GET vorlune_long_tests ${index} name)
  list(GET vorlune_long_tests ${cost_index} cost)
  list(GET vorlune_long_tests ${timeout_index} timeout)
  if(name IN_LIST vorlune_all_tests)
    set_tests_properties(${name} PROPERTIES COST ${cost} TIMEOUT ${timeout} PROCESSORS 2)
  endif()
  math(EXPR index "${index} + 3")
endwhile()
