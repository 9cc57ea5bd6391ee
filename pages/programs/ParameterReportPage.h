#pragma once

class FormProg;

// The program page's report button: exports the report of the program of
// the page's current row, read afresh from the unit. Matches the page's
// report exporter hook.
void exportParameterReport(FormProg *page);
