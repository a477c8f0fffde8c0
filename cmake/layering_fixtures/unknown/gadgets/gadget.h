// A header of a folder the layer table does not hold.
#pragma once
