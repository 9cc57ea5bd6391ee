# The program manager dialog and the parameter report.
set(VD_PROGRAMS_REPORT_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/CDialogProg.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ParameterReport.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CParameterReportExport.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ParameterReportPage.cpp)
