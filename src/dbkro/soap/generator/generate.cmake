# Runs soapcpp2 on the service definition and adapts its output to the service's wire form. The edits take
# code out, redirect it, or add calls to checks that the runtime lacks; what they call is in ../detail.
#
# Run with -P, given SOAPCPP2, SERVICE_NAMESPACE, DEFAULT_ENDPOINT, WORK_DIR and OUTPUT_DIR.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/editing.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/types.cmake)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH definition_dir)

foreach(binding ns2 ns3)
    foreach(op ${operations})
        string(APPEND ${binding}_operations
            "//gsoap ${binding} service method-action: ${op} ${SERVICE_NAMESPACE}${op}\n"
            "int __${binding}__${op}(_ns1__${op}* ns1__${op}, _ns1__${op}Response* ns1__${op}Response);\n")
    endforeach()
endforeach()
foreach(op ${operations})
    string(APPEND response_pointers "_ns1__${op}Response* ${op}ResponsePointer;\n")
endforeach()
configure_file(${definition_dir}/Service.gsoap.in ${WORK_DIR}/Service.gsoap @ONLY)
execute_process(COMMAND ${SOAPCPP2} -2 -c++11 -L -w -x -I${definition_dir} Service.gsoap
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
    message(FATAL_ERROR "soapcpp2 failed:\n${log}")
endif()

macro(open name)
    set(current ${name})
    file(READ ${WORK_DIR}/${name} text)
endmacro()

# Leaves an unchanged file alone, so that nothing is compiled again for it.
function(save)
    file(WRITE ${WORK_DIR}/edited "${text}")
    file(COPY_FILE ${WORK_DIR}/edited ${OUTPUT_DIR}/${current} ONLY_IF_DIFFERENT)
endfunction()

file(MAKE_DIRECTORY ${OUTPUT_DIR})

# The classes: fixed type identifiers, and the seven virtual operations alone.
open(soapStub.h)
# A class or structure names its identifier in its own definition too.
foreach(type ${types})
    if(type MATCHES "^(SOAP_ENV__|_QName$|_XML$|_?ns1__|xsd__)")
        set(definitions 2)
    else()
        set(definitions 1)
    endif()
    replace_regex("#define SOAP_TYPE_${type} \\([0-9]+\\)" "#define SOAP_TYPE_${type} (${id_of_${type}})"
        ${definitions})
endforeach()
replace_regex("extern [^\n]*ResponsePointer;\n" "" 23)
replace("virtual long soap_type" "virtual int soap_type" 87)
replace_regex("[^\n]*/// Return a new object of type[^\n]*\n[^\n]*soap_alloc[^\n]*\n" "" 87)
save()

open(soapH.h)
save()

# The types that a context can allocate, for the families of functions that the generator omits.
set(current allocatedTypes.inc)
set(text "")
foreach(type ${types})
    if(type MATCHES "^(xsd|std|_?ns1|__ns[23]|SOAP_ENV)__")
        string(REGEX REPLACE "^std__vectorTemplateOf(.*)" "std::vector<\\1>" spelling ${type})
        string(REGEX REPLACE "PointerTo(.*)>" "\\1*>" spelling ${spelling})
        string(REPLACE "std__string" "std::string" spelling ${spelling})
        string(REPLACE "<unsignedInt>" "<unsigned int>" spelling ${spelling})
        string(REGEX REPLACE "^__ns" "struct __ns" spelling "${spelling}")
        string(APPEND text "DBKRO_ALLOCATED_TYPE(${type}, ${spelling})\n")
    endif()
endforeach()
save()

set(with_hooks "#include <dbkro/soap/detail/hooks.hpp>")

open(soapC.cpp)
replace("#include \"soapH.h\"" "${with_hooks}" 1)
# Every record and list names its type, and none writes back the child that it did not recognise.
replace_regex("type \\? type : (\"ns1:[A-Za-z]+\")" "\\1" 32)
replace("\tif (soap_outliteral(soap, \"-item\", (char*const*)&a->xsd__anyType::__item, NULL))\n\t\treturn soap->error;\n" "" 32)
# Defined in ../detail instead.
remove_functions(soap_out_std__string soap_out_string soap_in_int soap_in_unsignedInt soap_in_double
    soap_in_dateTime soap_in_bool soap_getindependent)
# The fault's accessors, which must find a place for a text even when memory has run out.
remove_functions(soap_fault soap_faultcode soap_faultsubcode soap_faultstring soap_faultdetail)
# The generated reader would go on after a refused character, and lose the error.
replace("a->__ptr = soap_getbase64(soap, &a->__size, 0);"
    "if (!(a->__ptr = dbkro::detail::readBase64(soap, &a->__size)))\n\t\t\treturn NULL;" 1)
replace("soap_element_end_in(soap, tag)" "dbkro::detail::closeElement(soap, tag)" 251)
# A string refuses an element that announces another type.
replace("soap_element_begin_in(soap, tag, 1, NULL))\n\t\treturn NULL;\n\tif (!s)"
    "soap_element_begin_in(soap, tag, 1, type))\n\t\treturn NULL;\n\tif (!s)" 1)
# The types that an element announces are read as qualified names (see openElement).
replace("soap_element_begin_in(soap, tag, " "dbkro::detail::openElement(soap, tag, " 190)
replace("soap_peek_element(soap))" "dbkro::detail::peekElement(soap))" 2)
# See idOf and idClashes.
replace("soap_id_enter(soap, soap->id," "soap_id_enter(soap, dbkro::detail::idOf(soap).c_str()," 94)
replace("*soap->id?soap->id:" "*soap->id?dbkro::detail::idOf(soap).c_str():" 15)
replace_regex("a = (soap_in(string|byte|unsignedByte)\\(soap, tag, a, type, (SOAP_TYPE_[A-Za-z_]+))"
    "a = dbkro::detail::idClashes(soap, tag, \\3) ? NULL : \\1" 4)
replace("soap_putbase64(" "dbkro::detail::writeBase64(" 1)
# References copy texts within a budget, strings arrive as Latin-1, and a record or list refuses stray text.
replace("SOAP_FMAC3 void SOAP_FMAC4 soap_finsert(struct soap *soap, int t, int tt, void *p, size_t index, const void *q, void **x)\n{"
    "void dbkro::detail::insertUnbounded(struct soap *soap, int t, int tt, void *p, size_t index, const void *q, void **x)\n{" 1)
replace("{\tchar *t;\n\t\ts = (std::string*)soap_id_enter" "{\ts = (std::string*)soap_id_enter" 1)
replace("if (!(t = soap_string_in(soap, 1, 0, -1, NULL)))\n\t\t\t\treturn NULL;\n\t\t\ts->assign(t);"
    "if (!dbkro::detail::textInto(soap, *s))\n\t\t\t\treturn NULL;" 1)
replace("soap_instring(soap, " "dbkro::detail::textIn(soap, " 2)
replace("\t\t\tif (soap_flag___item"
    "\t\t\tif (dbkro::detail::strayText(soap))\n\t\t\t\treturn NULL;\n\t\t\tif (soap_flag___item" 32)
replace("soap_inliteral(soap, \"-item\", " "dbkro::detail::readItem(soap, \"-item\", " 32)
# The objects of a response are made within a budget in proportion to its length.
replace_regex("p = SOAP_NEW\\(soap, ([^;]*)\\);"
    "p = dbkro::detail::mayAllocate(soap, sizeof(\\1)) ? (SOAP_NEW(soap, \\1)) : NULL;" 154)
replace_regex("p = SOAP_NEW_ARRAY\\(soap, ([^;]*), n\\);"
    "p = dbkro::detail::mayAllocate(soap, sizeof(\\1) * n) ? (SOAP_NEW_ARRAY(soap, \\1, n)) : NULL;" 154)
# A list's first items share one block.
replace("a->emplace_back();" "dbkro::detail::appendItem(*a);" 16)
# A request that contains itself fails instead of going out truncated.
replace("soap_element_id(soap, " "dbkro::detail::elementId(soap, " 83)
# A record asks each field that it still lacks only when the element's name is the field's.
replace_regex("if \\(soap_flag_([A-Za-z0-9_]+) && soap->error == SOAP_TAG_MISMATCH\\)(\n\t+{\tif \\(soap_in_[A-Za-z0-9_]+\\(soap, \"ns1:)([A-Za-z0-9_]+)\""
    "if (soap_flag_\\1 && soap->error == SOAP_TAG_MISMATCH && dbkro::detail::mayBe(soap, \"\\3\"))\\2\\3\"" 224)
# A response is read as document/literal whatever encoding style it announces.
replace("soap_check_result(soap, " "dbkro::detail::checkResult(soap, " 14)
# A response refuses stray text among its children as a record does: the runtime would pass over the children
# that follow it, and leave their fields at their defaults.
replace_regex("(dbkro::detail::checkResult\\(soap, \"ns1:[A-Za-z]+\"\\);\n\t\t\tif \\(soap->error == SOAP_TAG_MISMATCH\\)\n\t\t\t\tsoap->error = soap_ignore_element\\(soap\\);\n)"
    "\\1\t\t\tif (dbkro::detail::strayText(soap))\n\t\t\t\treturn NULL;\n" 14)
# A buffer without bytes is absent.
replace("soap_attachment(soap, tag, id, a, " "soap_attachment(soap, tag, id, a->__ptr ? a : NULL, " 1)
# A reason may come in several languages: the first is kept.
replace("if (soap_flag_SOAP_ENV__Text && " "if (" 1)
replace("(char**)&a->SOAP_ENV__Text" "soap_flag_SOAP_ENV__Text ? &a->SOAP_ENV__Text : NULL" 1)
replace("soap_flag_SOAP_ENV__Text--" "soap_flag_SOAP_ENV__Text = 0" 1)
# The dispatchers: a detail is any known element, an announced primitive is read as a plain value, and an
# unknown identifier writes nothing.
replace("soap_getelement(soap, \"fault\", " "soap_getelement(soap, NULL, " 1)
foreach(wrapper boolean dateTime double int string unsignedInt)
    replace_regex("\t\tif [^\n]*\n\t\t{\t\\*type = SOAP_TYPE_xsd__${wrapper};\n[^\n]*\n\t\t}\n" "" 1)
endforeach()
replace("return soap_element_empty(soap, tag, 0, NULL); /* unknown type to serialize */" "return SOAP_OK;" 1)
save()

open(soapClient.cpp)
replace("#include \"soapH.h\"" "${with_hooks}" 1)
replace("soap_endpoint = \"${DEFAULT_ENDPOINT}\";"
    "soap_endpoint = dbkro::detail::endpointOr(\"${DEFAULT_ENDPOINT}\");" 46)
# A chunk of a download may be far longer than any other response.
replace("DownloadFile = ns1__DownloadFile;\n\tsoap_begin(soap);"
    "DownloadFile = ns1__DownloadFile;\n\tif (dbkro::detail::beginCall(soap, dbkro::detail::Awaited::Chunk))\n\t\treturn soap->error;" 2)
replace("\tsoap_begin(soap);"
    "\tif (dbkro::detail::beginCall(soap, dbkro::detail::Awaited::Message))\n\t\treturn soap->error;" 44)
replace("soap_envelope_begin_in(soap)" "dbkro::detail::openEnvelope(soap)" 46)
replace("soap_end_recv(soap))" "dbkro::detail::endReceiving(soap))" 46)
replace("soap_recv_fault(soap, 0)" "dbkro::detail::receiveFault(soap)" 46)
replace_regex("(\\|\\| soap_recv___ns[^\n]*\n\t\treturn )soap->error" "\\1dbkro::detail::describeFailure(soap)" 46)
replace_regex("\\|\\| (soap_recv___ns[23]__[A-Za-z0-9]+)\\(soap, ([A-Za-z0-9_]+)\\)\\)"
    "|| dbkro::detail::receive(soap, \\1, \\2))" 46)
save()

# Both bindings carry the same elements, so a server needs the first one only.
open(soapServer.cpp)
replace("#include \"soapH.h\"" "${with_hooks}" 1)
replace_regex("\tif [^\n]*\n\t\treturn soap_serve___ns3__[^\n]*\n" "" 23)
list(TRANSFORM operations PREPEND soap_serve___ns3__ OUTPUT_VARIABLE second_binding)
remove_functions(${second_binding})
replace("if (soap_begin_serve(soap))" "if (dbkro::detail::beginServing(soap))" 1)
save()
