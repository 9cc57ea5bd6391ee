#pragma once

// Pages that start-up calls directly. Filled once by start-up from the
// device panel and never changed; they own nothing.
class FormMike;
class FormDeviceSetup;
class FormProg;
class FormSystemSetup;
class FormChTool;

extern FormMike *mikePage;
extern FormDeviceSetup *deviceSetupPage;
extern FormProg *progPage;
extern FormSystemSetup *systemSetupPage;
extern FormChTool *chToolPage;
