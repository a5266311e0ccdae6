#include "app/desktop/app.h"

int main(int argc, char** argv) { return bs::RunApp(argc, argv); }
