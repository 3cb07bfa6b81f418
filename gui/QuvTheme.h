#pragma once
// QuvTheme: the widget colours and images of the "quv.theme." options.
// Stand-in: the theme has no values yet.

class QuvOptions;

class QuvTheme
{
public:
    // The process-wide theme.
    static QuvTheme& get();
    // Reads the theme from the options.
    void setFromOptions(const QuvOptions* /*options*/) {}
};
