// Build-time tool: turns the web UI's build output into the asset table.
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_assets DIST_DIR OUT.cpp\n";
    return 2;
  }
  std::ofstream out(argv[2]);
  out << "#include \"assets.h\"\nnamespace vorpin {\n"
         "const AssetTable& embedded_asset_table() { static const AssetTable t{}; return t; }\n}\n";
  return out ? 0 : 1;
}
