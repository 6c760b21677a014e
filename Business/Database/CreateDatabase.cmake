# Makes one database file from its creation script with the sqlite3 program, unless the file
# exists: a database in use is never replaced. The file appears whole or not at all.
# -DSQLITE3=<program> -DSCRIPT=<file.sql> -DDATABASE=<file.db>
if(EXISTS "${DATABASE}")
  return()
endif()
set(partial "${DATABASE}.partial")
file(REMOVE "${partial}")
execute_process(
  COMMAND "${SQLITE3}" -batch -bail "${partial}" ".read ${SCRIPT}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "cannot create ${DATABASE} from ${SCRIPT}")
endif()
file(RENAME "${partial}" "${DATABASE}")
message(STATUS "Created ${DATABASE}")
