# The project's shell and Python scripts through their linters (Debian's
# shellcheck and flake8): the scripts run on every machine that builds us,
# where a quoting slip or an unused name shows only on the odd path.
file(GLOB_RECURSE SHELL_SCRIPTS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/tools/*.sh ${CMAKE_SOURCE_DIR}/tests/*.sh ${CMAKE_SOURCE_DIR}/cmake/*.sh)
# The Wine runner is a shell script with the build's paths filled in.
add_test(NAME lint.shell COMMAND shellcheck -x -s bash ${SHELL_SCRIPTS} cmake/wine-run.in
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME lint.python COMMAND flake8 tools tests cmake WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(lint.shell lint.python PROPERTIES TIMEOUT 120)

# The README and docs/ against the tree: links, named files, quoted
# scripts and test names.
add_test(NAME docs.claims COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/docs/docs_claims.py
  ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(docs.claims PROPERTIES TIMEOUT 120)
