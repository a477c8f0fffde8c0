// TResizeKit: scales a window's controls and fonts with the window. Switched
// on, it takes the controls' geometry and fonts as they are and, from then
// on, shows them scaled by the window's client size over the design size
// (both directions on their own; fonts by the smaller factor).
//
//   TResizeKit kit(&form, QSize(1594, 672));
//   form.resize(797, 336);
//   kit.SetEnabled(true);          // a control at x = 100 now shows at x = 50
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class TResizeKit : public QObject {
public:
    TResizeKit(QWidget *form, QSize designSize);

    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool on);
    QSize DesignSize() const { return fDesign; }
    // Applies the scale of the window's present client size.
    void Rescale();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Base {
        QPointer<QWidget> widget;
        QRect geometry;
        qreal pointSize;
        int pixelSize;
    };
    void Capture();
    void Restore();

    QWidget *fForm;
    QSize fDesign;
    bool fEnabled = false;
    bool fApplying = false;
    std::vector<Base> fBase;
};
