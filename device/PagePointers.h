#pragma once

// Pages that other pages call directly. Filled once by start-up from the
// device panel and never changed; they own nothing. A page that is not part
// of the build stays null.
class FormMike;
class FormDeviceSetup;
class FormProg;
class FormSystemSetup;
class CWidgetGraph;
class FormMikeParams;
class FormSubVol;
class FormChTool;

extern FormMike *mikePage;
extern FormDeviceSetup *deviceSetupPage;
extern FormProg *progPage;
extern FormSystemSetup *systemSetupPage;
extern CWidgetGraph *graphPanel;
extern FormMikeParams *mikeParamsPage;
extern FormSubVol *subVolPage;
extern FormChTool *chToolPage;
