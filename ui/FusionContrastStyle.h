#pragma once

#include <QProxyStyle>

// Qt's Fusion style with the boundaries that tell its controls apart, and
// the marks of the keyboard focus, strong enough to be made out on any
// palette: at least 3:1 against the colours beside them. Fusion darkens the
// window colour by a fixed factor for its frames and draws the group box's
// frame from a faint picture, which leaves almost nothing on a dark palette
// and too little on its own light one. Each colour here is Fusion's own
// where that already stands out, and otherwise that colour mixed toward the
// palette's text colour only as far as it needs, so that a dark palette
// stays dark and a light one light; Fusion draws everything else, and every
// size and margin, as it does. Disabled controls keep Fusion's fainter
// frames, which tell that they are disabled.
class FusionContrastStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over `fusion`, which it takes and deletes.
    explicit FusionContrastStyle(QStyle *fusion);

    // Puts this style over the application's style where that is Fusion,
    // or a style that only wraps Fusion (qt6ct's); a desktop's own style
    // (Breeze) and Windows' visual styles are left as they draw. Called
    // before the windows are built.
    static void installOverFusion();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
