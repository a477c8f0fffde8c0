// The in-memory tables of the NF-e file last read (pLeituraXML): the header
// cdsNF_Imp (one row: number, key, date, supplier, totals) and the items
// cdsItensImpXML (one row per item; numbers as text in the workstation's
// form, some tax values as floats).
//
//   TClientDataSet cdsItensImpXML("cdsItensImpXML");
//   DefineCamposItensImpXML(cdsItensImpXML.FieldDefs());
//   cdsItensImpXML.CreateDataSet();
#pragma once

class TFieldDefs;

void DefineCamposNF_Imp(TFieldDefs &defs);
void DefineCamposItensImpXML(TFieldDefs &defs);
