# What the project takes from the system; scripts/setup installs it.

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(pugixml REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg Multimedia Test)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark REQUIRED)
find_package(SQLite3 REQUIRED)

add_compile_definitions(QT_NO_KEYWORDS)
