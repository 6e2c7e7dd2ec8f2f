# SPDX-License-Identifier: MIT
# The manual page of one program, made from its --help and --version answers.
#   cmake -DPROGRAM=<executable> -DCOMMAND=<installed name> -DOTHERS=<the other
#         installed names> -DTEMPLATE=program.1.in -DPAGE=<out.1 or out.1.gz>
#         [-DGZIP=<gzip>] -P manpage.cmake
# The --help text is: "Usage: ..." line, empty line, the one-line summary,
# empty line, then the paragraphs of the description.
cmake_minimum_required(VERSION 3.25)

# The program runs under its installed name, which its answers use.
get_filename_component(out_dir ${PAGE} DIRECTORY)
set(link ${out_dir}/run/${COMMAND})
file(MAKE_DIRECTORY ${out_dir}/run)
file(CREATE_LINK ${PROGRAM} ${link} SYMBOLIC)
foreach(option help version)
  execute_process(COMMAND ${link} --${option} OUTPUT_VARIABLE ${option}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${COMMAND} --${option}: exit status ${status}")
  endif()
endforeach()

# roff: a backslash is \e, a line may not start with a dot or a quote, and
# the dashes of options are minus signs (a hyphen in a word stays one).
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "--" "\\-\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REGEX MATCH "^Usage: [^\n]*\n\n([^\n]+)\n\n(.*)$" matched "${help}")
if(NOT matched)
  message(FATAL_ERROR "${COMMAND} --help: not usage, summary and description:\n${help}")
endif()
roff(SUMMARY "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" description)
roff(DESCRIPTION "${description}")
string(REGEX REPLACE "\n\n+" "\n.PP\n" DESCRIPTION "${DESCRIPTION}")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" VERSION "${version}")
string(REPLACE "-" "\\-" NAME "${COMMAND}")
string(TOUPPER "${NAME}" TITLE)
set(see_also "")
foreach(other IN LISTS OTHERS)
  string(REPLACE "-" "\\-" other "${other}")
  list(APPEND see_also ".BR ${other} (1)")
endforeach()
list(JOIN see_also ",\n" SEE_ALSO)

# The page's date: SOURCE_DATE_EPOCH's when it is set (the package build sets
# the last commit's, so every build of one source makes the same page), else
# today's.
string(TIMESTAMP DATE "%Y-%m-%d" UTC)

string(REGEX REPLACE "\\.gz$" "" plain ${PAGE})
configure_file(${TEMPLATE} ${plain} @ONLY)
if(PAGE MATCHES "\\.gz$")
  # -n: no name or time stamp in the header, so the page is the same every time.
  execute_process(COMMAND ${GZIP} -9nf ${plain} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GZIP} -9nf ${plain}: ${status}")
  endif()
endif()
