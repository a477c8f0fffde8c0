// Test support: a box script that fails the running test, when it goes out
// of scope, for every unexpected box and every expected box never shown.
//
//   ScriptedBoxes boxes;
//   boxes.Expect("Banco FDB Desconectado!", ApplicationTitle());
#pragma once

#include "platform/ui/box_script.h"

#include <gtest/gtest.h>

class ScriptedBoxes : public TBoxScript {
public:
    ~ScriptedBoxes() override
    {
        for (const QString &f : Failures())
            ADD_FAILURE() << f.toStdString();
    }
};
