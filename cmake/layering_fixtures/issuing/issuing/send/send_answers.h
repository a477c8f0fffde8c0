// A road below the windows; the builder includes it from below.
#pragma once
