/*
 * Storage for the shared page pointers, all null until assigned.
 */
#include "PagePointers.h"

FormMike *mikePage = nullptr;
FormDeviceSetup *deviceSetupPage = nullptr;
FormProg *progPage = nullptr;
FormSystemSetup *systemSetupPage = nullptr;
FormChTool *chToolPage = nullptr;
