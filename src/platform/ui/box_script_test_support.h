// Test support: a box script that fails the running test, when it goes out
// of scope, for every unexpected box and every expected box never shown.
//
//   ScriptedBoxes boxes;
//   boxes.Expect("Banco FDB Desconectado!", ApplicationTitle());
//   ScriptedBoxes others(TBoxScript::OthersAnswered);   // every box answered OK, read from Texts()
#pragma once

#include "platform/ui/box_script.h"

#include <gtest/gtest.h>

class ScriptedBoxes : public TBoxScript {
public:
    using TBoxScript::TBoxScript;
    ~ScriptedBoxes() override
    {
        for (const QString &f : Failures())
            ADD_FAILURE() << f.toStdString();
    }
};
