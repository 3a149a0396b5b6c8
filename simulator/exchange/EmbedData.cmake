# Writes BuiltInData.cpp, which holds the text of FILES.

set(code "#include \"simulator/exchange/model/DataFile.h\"\n\n")
string(APPEND code "std::vector<simulator::DataFile> simulator::BuiltInData() {\n  return {\n")
foreach(path IN LISTS FILES)
  get_filename_component(name ${path} NAME)
  file(READ ${path} text)
  string(APPEND code "{\"${name}\", R\"data(${text})data\"},\n")
endforeach()
file(WRITE BuiltInData.cpp "${code}  };\n}\n")
