// The writer of block 9 of the EFD ICMS/IPI file. It only holds and writes
// its records; the caller (the generator) fills the tally rows and the file
// total.
//
//   FisEFDBloco_9_Class::TBloco_9 b;              // delimiter "|" set by the caller
//   auto *row = b.Registro9900()->New(); row->REG_BLC = u"9001"_s; row->QTD_REG_BLC = 1;
//   b.WriteRegistro9001();                        // "|9001|0|", QTD_LIN_9 1
//   ...                                           // rows 9900, 9990, 9999
//   b.WriteRegistro9900();                        // one line a row; QTD_LIN_9 += rows + 2
//   b.WriteRegistro9990(); b.WriteRegistro9999();
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_9.h"

#include <memory>

namespace FisEFDBloco_9_Class {

using namespace FisEFDBloco_9;

class TBloco_9 : public FisSped::TFisSPED {
public:
    TBloco_9();
    ~TBloco_9() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistro9001 *Registro9001() const { return fRegistro9001.get(); }
    TRegistro9900List *Registro9900() const { return fRegistro9900.get(); }
    TRegistro9990 *Registro9990() const { return fRegistro9990.get(); }
    TRegistro9999 *Registro9999() const { return fRegistro9999.get(); }

    // 9001 with its IND_MOV, counted in QTD_LIN_9.
    void WriteRegistro9001();
    // One 9900 line a row in list order; QTD_LIN_9 grows by the rows plus 2
    // (the lines 9990 and 9999 that follow).
    void WriteRegistro9900();
    // The closer and the file total with their counts as they stand.
    void WriteRegistro9990();
    void WriteRegistro9999();

    int &QtdLin() { return fRegistro9990->QTD_LIN_9; }

private:
    std::unique_ptr<TRegistro9001> fRegistro9001;
    std::unique_ptr<TRegistro9900List> fRegistro9900;
    std::unique_ptr<TRegistro9990> fRegistro9990;
    std::unique_ptr<TRegistro9999> fRegistro9999;
};

} // namespace FisEFDBloco_9_Class
