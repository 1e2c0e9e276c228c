#include "DApp.h"

// The standalone host takes no arguments.
int main()
{
    DApp app;
    app.InitInstance();
    const int code = app.Run();
    return app.ExitInstance(code);
}
