# Makes one database file from its creation script with the sqlite3 program, unless the file
# exists: a database in use is never replaced. The file appears whole or not at all, readable
# by its owner only (it holds the operator's records and sealed passwords); an existing file
# keeps its content and gets that mode too.
# -DSQLITE3=<program> -DSCRIPT=<file.sql> -DDATABASE=<file.db>
set(owner_only PERMISSIONS OWNER_READ OWNER_WRITE)
if(EXISTS "${DATABASE}")
  file(CHMOD "${DATABASE}" ${owner_only})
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
file(CHMOD "${partial}" ${owner_only})
file(RENAME "${partial}" "${DATABASE}")
message(STATUS "Created ${DATABASE}")
