# Precompiled headers: four shared ones, each built once by a small anchor
# target and reused by every target compiled with the same options, so that
# no source file parses Qt, the standard library or GoogleTest on its own.
#
#   vnf_pch_core          libraries, programs, benchmarks on Qt Core alone
#   vnf_pch_widgets       the same that see Qt Widgets through what they link
#   vnf_pch_test_core     test programs (unoptimised, line tables only)
#   vnf_pch_test_widgets  test programs that see Qt Widgets
#
# They hold library headers only, so changing a header of the project
# rebuilds what includes it and no precompiled header. GCC alone: clang
# refuses a precompiled header whose macros differ from the unit's (each
# target has its own QT_*_LIB set), so a clang build parses every header as
# it comes. The -Winvalid-pch that CMake passes makes a header that a target
# cannot use a warning (an error in CI), so the saving cannot go unnoticed.
#
# Include this file after the options that every target shares are set, and
# call vnf_use_shared_pch() at the end of the top CMakeLists.

set(VNF_PCH OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT VNF_FUZZ)
  set(VNF_PCH ON)
endif()

set(vnf_pch_std <algorithm> <cstdint> <functional> <map> <memory> <optional> <stdexcept> <string> <utility> <vector>)
set(vnf_pch_qt_core <QByteArray> <QChar> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
    <QRegularExpression> <QSet> <QString> <QStringList> <QStringView> <QTime> <QVariant>)
set(vnf_pch_qt_widgets <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPlainTextEdit>
    <QPushButton> <QTableWidget> <QTimer> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(vnf_pch_test <gtest/gtest.h> <gmock/gmock.h> <QTemporaryDir>)

if(VNF_PCH)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  set(vnf_pch_anchor_source ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
  function(vnf_pch_anchor name test)
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${vnf_pch_anchor_source})
    set(headers ${vnf_pch_std} ${vnf_pch_qt_core})
    target_link_libraries(${name} PRIVATE Qt6::Core)
    if(name MATCHES "widgets")
      list(APPEND headers ${vnf_pch_qt_widgets})
      target_link_libraries(${name} PRIVATE Qt6::Widgets)
    endif()
    if(test)
      list(APPEND headers ${vnf_pch_test})
      target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
      target_compile_options(${name} PRIVATE ${VNF_TEST_COMPILE_OPTIONS})
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})
  endfunction()
  vnf_pch_anchor(vnf_pch_core FALSE)
  vnf_pch_anchor(vnf_pch_widgets FALSE)
  vnf_pch_anchor(vnf_pch_test_core TRUE)
  vnf_pch_anchor(vnf_pch_test_widgets TRUE)
endif()

# Whether target sees Qt Widgets' headers: it links Qt6::Widgets, or a target
# of ours that passes them on.
function(vnf_sees_widgets target out)
  set(seen)
  set(queue ${target})
  set(found FALSE)
  while(queue AND NOT found)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      set(t ${aliased})
    endif()
    if(t STREQUAL "Qt6::Widgets")
      set(found TRUE)
      break()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    if(t STREQUAL target)
      get_target_property(libs ${t} LINK_LIBRARIES)
    else()
      get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    if(libs)
      list(FILTER libs EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every library and program of the folders below the top one its
# shared precompiled header (not those that disable precompiled headers);
# vnf_add_test marks test programs (property VNF_TEST_PROGRAM). Called
# once, when every target is declared.
function(vnf_use_shared_pch)
  if(NOT VNF_PCH)
    return()
  endif()
  get_property(dirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(nopch ${t} DISABLE_PRECOMPILE_HEADERS)
      if(nopch)   # a program without Qt (the .xls reading process)
        continue()
      endif()
      get_target_property(test ${t} VNF_TEST_PROGRAM)
      set(anchor vnf_pch)
      if(test)
        string(APPEND anchor _test)
      endif()
      vnf_sees_widgets(${t} widgets)
      if(widgets)
        string(APPEND anchor _widgets)
      else()
        string(APPEND anchor _core)
      endif()
      target_precompile_headers(${t} REUSE_FROM ${anchor})
    endforeach()
  endwhile()
endfunction()
