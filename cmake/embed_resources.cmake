# Turns the text resources listed in LIST_FILE (paths relative to RESOURCES_DIR, one a line) into
# a C++ source that registers each under its path without extension:
# Levels/1.json -> "Levels/1", game_configuration.json -> "game_configuration".
# Run as: cmake -DRESOURCES_DIR=... -DLIST_FILE=... -DOUTPUT=... -P embed_resources.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var RESOURCES_DIR LIST_FILE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_resources.cmake needs -D${var}=...")
  endif()
endforeach()

file(STRINGS "${LIST_FILE}" relative_paths)

set(arrays "")
set(registrations "")
set(seen_names "")
set(index 0)
foreach(relative IN LISTS relative_paths)
  if(relative STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "\\.[^./]*$" "" name "${relative}")
  # The same rule the program applies to every resource path, checked here so that a badly
  # named file stops the build instead of failing at start-up.
  if(NOT name MATCHES "^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$")
    message(FATAL_ERROR "resources/${relative}: a resource path may only hold letters, digits, '_', '-' "
                        "and '/' before its extension")
  endif()
  string(LENGTH "${name}" name_length)
  if(name_length GREATER 200)
    message(FATAL_ERROR "resources/${relative}: the resource path is longer than 200 characters")
  endif()
  if(name IN_LIST seen_names)
    message(FATAL_ERROR "resources/${relative}: another file already gives the resource \"${name}\"")
  endif()
  list(APPEND seen_names "${name}")

  file(READ "${RESOURCES_DIR}/${relative}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # Sixteen bytes a line keeps the generated file readable in a diff or a debugger.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen)
  string(REGEX REPLACE "(${sixteen})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${relative}\nconst unsigned char resource${index}[] = {\n    ${bytes}0x00};\n\n")
  string(APPEND registrations
         "    Resources::RegisterBuiltIn(\"${name}\", Text(resource${index}, ${size}));\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated from resources/ by cmake/embed_resources.cmake; edit the resources instead.
#include <cstddef>
#include <string>

#include \"engine/resources.h\"

namespace {

[[maybe_unused]] std::string Text(const unsigned char* bytes, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

${arrays}} // namespace

void Lumora::RegisterBuiltInResources() {
    using Lumora::Engine::Resources;
${registrations}}
")

file(WRITE "${OUTPUT}" "${content}")
