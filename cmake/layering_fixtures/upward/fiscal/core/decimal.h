// A header of a lower folder that reaches up: the check must refuse it.
#pragma once
#include "fiscal/xml/writer.h"
