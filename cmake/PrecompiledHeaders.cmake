# Precompiled headers: the standard library, GoogleTest and Qt are parsed once
# per group of targets compiled with the same options (same flags, -fPIC alike,
# the owner's macros a subset of each user's), and the group reuses that one
# header. No compile option changes; a header GCC cannot use is read as text
# and warned about (-Winvalid-pch), never silently taken with other options.

set(gvx_pch_std <algorithm> <array> <charconv> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <exception> <filesystem> <fstream> <functional> <limits> <map> <memory> <optional> <set> <sstream>
    <stdexcept> <string> <string_view> <utility> <vector>)
set(gvx_pch_gui <QFile> <QFont> <QFontMetrics> <QGuiApplication> <QImage> <QPageLayout> <QPageSize>
    <QPainter> <QPdfWriter> <QString>)
set(gvx_pch_widgets <QApplication> <QHeaderView> <QLabel> <QLineEdit> <QMainWindow> <QMenuBar> <QMessageBox>
    <QPushButton> <QScrollBar> <QStyle> <QTimer> <QWidget>)

# The first target compiles the header; the others that exist reuse it.
function(gvx_precompile owner)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;USERS")
  if(NOT TARGET ${owner})
    return()
  endif()
  # A test program whose code is linked from another build compiles nothing here to share.
  get_target_property(linked ${owner} GVX_TEST_CODE_LINKED)
  if(linked)
    return()
  endif()
  target_precompile_headers(${owner} PRIVATE ${arg_HEADERS})
  foreach(user IN LISTS arg_USERS)
    if(TARGET ${user})
      get_target_property(linked ${user} GVX_TEST_CODE_LINKED)
      if(NOT linked)
        target_precompile_headers(${user} REUSE_FROM ${owner})
      endif()
    endif()
  endforeach()
endfunction()

# Not the Qt-free libraries: headers read ahead of a file's own change GCC's
# register choices in a few of them, and the machine code that computes the
# numbers stays exactly as it was.

# The command line's own sources (which only parse and format): the standard
# library and the JSON header, parsed once for gvx and the commands it shares.
gvx_precompile(gvx_cli_commands HEADERS ${gvx_pch_std} <nlohmann/json.hpp> USERS gvx)

# Test programs without Qt.
set(gvx_plain_tests records_tests dsp_tests analyses_tests standards_tests views_tests scatter_tests cli_tests
    blasts_tests sitelaw_tests)
if(NOT GVX_WITH_QT)
  list(APPEND gvx_plain_tests canvas_tests print_tests browser_tests)
endif()
gvx_precompile(common_tests HEADERS ${gvx_pch_std} <gtest/gtest.h> <nlohmann/json.hpp> USERS ${gvx_plain_tests})

if(GVX_WITH_QT)
  # QtGui only: the QPainter canvas, the paged devices, the chart programs' library, gvx-render and gvx-report.
  gvx_precompile(gvx_canvas_qt HEADERS ${gvx_pch_std} ${gvx_pch_gui} USERS gvx_print_qt gvx_chart_programs gvx-render gvx-report)
  # Qt Widgets: the windows and gvx-app.
  gvx_precompile(gvx_browser_window HEADERS ${gvx_pch_std} ${gvx_pch_gui} ${gvx_pch_widgets}
    USERS gvx_app_window gvx_print_window gvx-app)
  # GoogleTest with QtGui, for the Qt test programs (which see the same macros of ours).
  gvx_precompile(canvas_tests HEADERS ${gvx_pch_std} ${gvx_pch_gui} <gtest/gtest.h> <nlohmann/json.hpp>
    USERS print_tests browser_tests)
endif()
