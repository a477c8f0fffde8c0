// Test support: the NF-e file reader of the import tests with what it reads
// into (the component, the header and item data sets, the tree) on an empty
// import database, and no message box expected.
//
//   class MyTest : public NFeReaderFixture { ... reader.pLeituraXML(path, tree) ... };
#pragma once

#include "app/imports/imports_test_support.h"
#include "app/imports/nfe_file_reader.h"
#include "nfe/engine/fis_nfe.h"
#include "platform/dataset/client_data_set.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace importtest {

class NFeReaderFixture : public testing::Test {
protected:
    NFeReaderFixture() { ConfiguraFisImpXML(fis); }

    QApplication &app = App();
    ScriptedBoxes noBoxes;
    ImportDatabase db;
    TFisNFe fis{nullptr};
    TClientDataSet cab{"cdsNF_Imp"};
    TClientDataSet itens{"cdsItensImpXML"};
    QTreeWidget tree;
    TRecordingUI ui;
    TLeituraXML reader{fis, cab, itens, db.connection, db.ini, ui};
};

} // namespace importtest
