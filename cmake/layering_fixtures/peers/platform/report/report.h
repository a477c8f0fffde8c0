#pragma once
#include "platform/usercontrol/user_control.h"
