# The layering check: no file under src/ includes a header of a folder above
# its own. Run by ctest (test "layering"), or by hand:
#
#   cmake -DSRC=src -P cmake/check_layers.cmake
#
# The table lists the folders from the bottom up. A file belongs to the
# longest folder of the table its path begins with (src/dfe/tools belongs to
# dfe). It may include headers of its own folder and of folders on earlier
# lines; folders on one line are peers and may not include each other.
# A folder under src/ that the table does not hold is an error: add it.
# The folders inside a library are lines of the table too (issuing/builder
# lies below issuing/send), so that no include runs upward inside it either.
# Test code (a file ending in _test.cpp, _test_support.h or _benchmark.cpp)
# under a folder of test_programs belongs to that folder: its subfolders
# share one test program, whose tests may drive the whole of it.
set(layers
  "testing"
  "fiscal/core"
  "fiscal/util"
  "fiscal/codes"
  "fiscal/validation"
  "fiscal/xml"
  "fiscal/txtfile"
  "fiscal/net"
  "sped/common"
  "sped/testing"         # the SPED checker and the writers' test helpers, over the record tables
  "sped/fiscal sped/contrib sintegra"   # the fiscal-file writers stand on the foundation alone
  # The platform layers are peers unless one must stand on another: the
  # process runner (the updater links it too), protected values, the
  # in-memory table, the database, the DBF folder and the report engine stand
  # on the foundation alone; the postal-code lookup on protected values; the
  # windows' layer on the in-memory table; the users and rights on the
  # database and the windows, the certificate store on the windows (its
  # selection dialog).
  "platform/protect platform/process platform/dataset platform/db platform/dbf platform/report"
  "platform/cep platform/mail"  # the postal-code lookup and the e-mail, on fiscal/net's HTTPS client pieces
  "platform/ui"         # windows, controls, grids over the in-memory tables, message boxes
  "platform/usercontrol platform/certstore"
  "nfe/model"
  "dfe"
  "dfe/xsd"             # the fast form of the schemas and the libxml2 pieces the signer shares
  "dfe/ssl"             # with windows/: the OpenSSL back-end and the SOAP transport share its pieces
  "nfe/engine"
  "receipt"
  "data"                # the data module and the schema steps: the issuing service and the windows share them
  # The issuing service, bottom up: the service's interface (the folder's
  # own files); the file switches and the NF-e files read for the screens;
  # the settings and the roads' context; the documents' builders with the
  # build roads; the sign-and-send, print, cancel, query, void and e-mail
  # roads; the tool windows; the service TfrmConfFIS with its settings
  # window; the NFC-e list and the NF-e entry, which call the service.
  "issuing"
  "issuing/switch_files issuing/reading"
  "issuing/conf"
  "issuing/builder"
  "issuing/send"
  "issuing/tools"
  "issuing/service"
  "issuing/nfce_list issuing/nfe_entry"
  "registers"
  "fiscalfiles"         # the Sintegra, SPED Fiscal and SPED Contribuições windows
  # The program: its folder and settings file, the windows the screens
  # share, the screens, the main window that hosts them, the demo set-up.
  "app/home"            # the program folder and the settings file's name
  "app/company"
  "app/parameters app/login"
  "app/counter app/imports app/sync"
  "app/shell"           # the main window: start-up, layout, menu, keys; it hosts the screens
  "app/setup"
  "app"                 # the program's entry and the test support of its windows
  "updater"
)
set(test_programs "app" "issuing")

if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P check_layers.cmake")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# rank_<folder>: the line of each folder of the table.
set(folders "")
set(rank 0)
foreach(line IN LISTS layers)
  string(REPLACE " " ";" line_folders "${line}")
  foreach(f IN LISTS line_folders)
    set(rank_${f} ${rank})
    list(APPEND folders "${f}")
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The table folder a path relative to src/ (a file) belongs to, or "".
function(layer_of path out)
  set(best "")
  string(LENGTH "" best_len)
  foreach(f IN LISTS folders)
    string(LENGTH "${f}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${f}/" AND len GREATER best_len)
      set(best "${f}")
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(errors "")
set(unknown "")
foreach(file IN LISTS files)
  layer_of("${file}" own)
  if(own STREQUAL "")
    get_filename_component(dir "${file}" DIRECTORY)
    list(APPEND unknown "src/${dir}")
    continue()
  endif()
  set(program_of_test "")
  if(file MATCHES "(_test\\.cpp|_test_support\\.h|_benchmark\\.cpp)$")
    foreach(program IN LISTS test_programs)
      string(FIND "${file}" "${program}/" at)
      if(at EQUAL 0)
        set(own "${program}")
        set(program_of_test "${program}")
      endif()
    endforeach()
  endif()
  file(STRINGS "${SRC}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    if(NOT EXISTS "${SRC}/${inc}")
      continue() # a generated header or one beside the file
    endif()
    layer_of("${inc}" target)
    if(target STREQUAL "" OR target STREQUAL own)
      continue() # unknown folders are reported once, as files
    endif()
    if(NOT program_of_test STREQUAL "")
      string(FIND "${target}/" "${program_of_test}/" at)
      if(at EQUAL 0)
        continue() # a test drives any folder of its own program
      endif()
    endif()
    if(NOT rank_${target} LESS rank_${own})
      list(APPEND errors "src/${file} (${own}) includes \"${inc}\" (${target}), which is not below it")
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES unknown)
foreach(dir IN LISTS unknown)
  list(APPEND errors "${dir} is not in the layer table: add it to the list 'layers' of ${CMAKE_CURRENT_LIST_FILE}, above the folders it includes")
endforeach()

if(errors)
  list(LENGTH errors n)
  string(REPLACE ";" "\n  " text "${errors}")
  message(FATAL_ERROR "layering: ${n} problem(s):\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "layering: ${n} files, no include from a lower folder to a higher one")
