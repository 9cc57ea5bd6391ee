/*
 * Defines the program-wide CHALDENQ pointer, which is null until assigned.
 */
#include "CHALDENQ.h"

CHALDENQ *appObject = nullptr;
