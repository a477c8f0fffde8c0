// The builder reaching up into the send road above it: the check must refuse it.
#pragma once
#include "issuing/send/send_answers.h"
