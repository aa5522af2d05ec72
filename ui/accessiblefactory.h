#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessible interfaces the toolkit's own do not get right for this
// window's controls: a drop-down list that a screen reader names by its
// label, not by the line it shows, and a value label read out together with
// the field it belongs to ("firmware version: 2.1.7").
class CAccessibleFactory
{
public:
    // The label property naming the field a value label shows.
    static constexpr char FIELD_PROPERTY[] = "kestavonField";

    // Once per application; later calls do nothing.
    static void Install();

private:
    static QAccessibleInterface *Create(const QString &className, QObject *object);
};
