# The operations of the service and the identifier of every serializable type.
#
# Sets `operations`, `types` (every type name) and `id_of_<type>`.

set(operations
    EnableLog DisableLog GetSession CloseSession CloseAllSessions GetAllSessions AddPatientToDB
    GetPatientFromDB UpdateDB DeletePatientFromDB DeletePatientFromDB2 GetAcquisitionFromDB
    DeleteAcquisitionDataFromDB DownloadFile UploadFile GetAllPatients GetSelectedPatients
    GetAllPatientsOnly GetAllStudiesOfPatient GetAllAcquisitionsOfStudy GetAllHospitals PatientExiste
    UIDExiste)

# Gives the next identifiers to the types named; a dash leaves one unassigned.
macro(number)
    foreach(type ${ARGN})
        if(NOT type STREQUAL "-")
            list(APPEND types ${type})
            set(id_of_${type} ${next_id})
        endif()
        math(EXPR next_id "${next_id} + 1")
    endforeach()
endmacro()

macro(number_list_items)
    foreach(record ${ARGN})
        number(PointerTons1__${record} std__vectorTemplateOfPointerTons1__${record})
    endforeach()
endmacro()

macro(number_with_prefix prefix)
    foreach(name ${ARGN})
        number(${prefix}${name})
    endforeach()
endmacro()

set(next_id 1)
number(int byte string - _QName - xsd__anyType - - xsd__base64Binary unsignedInt unsignedByte
    PointerTounsignedByte xsd__base64Binary_ xsd__boolean bool xsd__dateTime dateTime xsd__double double
    xsd__int xsd__string std__string xsd__unsignedInt)

# From 25.
number_with_prefix(ns1__
    ArrayOfString WSPatient WSParam WSAbstract WSDictionary ArrayOfWSDictionaryOrgan WSDictionaryOrgan
    WSLink WSProcessObject ArrayOfWSImage WSImage ArrayOfDouble WSROIImage ArrayOfWSProcessObjectParam
    WSProcessObjectParam WSPipeline ArrayOfWSProcessObject ArrayOfWSLink WSParamElement
    ArrayOfWSParamElement WSReconstruction WSFrame WSAcquisition ArrayOfWSFrame ArrayOfWSReconstruction
    WSStudy ArrayOfWSAcquisition ArrayOfWSStudy ArrayOfUnsignedInt ArrayOfWSPatient ArrayOfWSHopital
    WSHopital)

# From 57.
foreach(op ${operations})
    number(_ns1__${op} _ns1__${op}Response)
endforeach()

# From 103.
number(std__vectorTemplateOfstd__string)
number_list_items(WSDictionaryOrgan WSImage)
number(std__vectorTemplateOfdouble)
number_list_items(WSProcessObjectParam WSProcessObject WSLink WSParamElement WSFrame WSReconstruction
    WSAcquisition WSStudy)
number(std__vectorTemplateOfunsignedInt)
number_list_items(WSPatient WSHopital)

# From 130.
number_with_prefix(PointerTo std__string ns1__ArrayOfString ns1__ArrayOfUnsignedInt xsd__base64Binary)
number_with_prefix(PointerTons1__
    ArrayOfWSPatient ArrayOfWSStudy ArrayOfWSAcquisition ArrayOfWSHopital ArrayOfWSParamElement
    ArrayOfWSDictionaryOrgan WSDictionary ArrayOfWSImage ArrayOfWSProcessObjectParam WSROIImage
    ArrayOfDouble ArrayOfWSFrame ArrayOfWSReconstruction WSPipeline ArrayOfWSProcessObject ArrayOfWSLink)

# From 150.
foreach(op ${operations})
    number(PointerTo_ns1__${op} PointerTo_ns1__${op}Response - __ns2__${op})
endforeach()

# From 242.
foreach(op ${operations})
    number(- __ns3__${op})
endforeach()

# From 288.
number(- - SOAP_ENV__Header SOAP_ENV__Code PointerToSOAP_ENV__Code SOAP_ENV__Detail SOAP_ENV__Reason
    SOAP_ENV__Fault PointerToSOAP_ENV__Detail PointerToSOAP_ENV__Reason)

# The generator's own type for literal XML, which is no part of the schema.
number(_XML)
