/*
 * Holds the one definition of each shared page pointer, null until a page is assigned.
 */
#include "PagePointers.h"

FormMike *mikePage = nullptr;
FormDeviceSetup *deviceSetupPage = nullptr;
FormProg *progPage = nullptr;
FormSystemSetup *systemSetupPage = nullptr;
CWidgetGraph *graphPanel = nullptr;
FormMikeParams *mikeParamsPage = nullptr;
FormSubVol *subVolPage = nullptr;
FormChTool *chToolPage = nullptr;
