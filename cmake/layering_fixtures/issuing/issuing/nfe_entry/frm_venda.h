// A window above the roads.
#pragma once
