// A header of a higher folder.
#pragma once
