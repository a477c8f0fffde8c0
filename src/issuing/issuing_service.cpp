/*
 * Holds the one global service pointer, null at program start.
 */
#include "issuing/issuing_service.h"

TIssuingService *frmConfFIS = nullptr;
