/*
 * Defines the organ list shared by the process and the text constants that name the model's types
 * and their fields. The constants are grouped by type; within a group the texts differ, while the
 * same text often returns in other groups, so a text identifies a field only together with its
 * type. They are strings built at program start, so the initialiser of a static object in another
 * source file must not read them: the order between files is not fixed.
 */
#include <kro/DictionaryOrgan.hpp>
#include <kro/keys.hpp>

namespace kro {

// Starts empty; convertToKroDictionary swaps a new list in and convertToDataDictionary reads it.
std::vector<DictionaryOrgan> DictionaryOrgan::m_vectAllOrgans;

// Parameter map
const std::string PARAMNAME = "ParamName";
// A const at namespace scope is private to its file unless an earlier declaration says extern, so
// a new key needs one in keys.hpp too.
const std::string PARAMTYPE = "ParamType";

// Patient
const std::string PATIENT = "Patient";
const std::string NAME = "Name";
const std::string FIRSTNAME = "Firstname";
const std::string BIRTHDATE = "Birthdate";
const std::string DICOMID = "IDDicom";
const std::string SEX = "Sex";
const std::string BASE = "ParentBase";
const std::string PATIENTDBID = "DbID";
// This text returns in each group below. It is also the beginning of ParamName and ParamType, so
// keys have to be compared whole, not by prefix.
const std::string PATIENTPARAM = "Param";

// Study
const std::string STUDY = "Study";
const std::string STUDYUID = "UID";
const std::string HOSPITAL = "Hospital";
const std::string MODALITY = "Modality";
const std::string ACQUISITIONZONE = "AcquisitionZone";
const std::string RISID = "RISId";
// Patient, acquisition and reconstruction use the same text, each through a constant of its own,
// so one can be changed without touching the others.
const std::string STUDYDBID = "DbID";
const std::string STUDYPARAM = "Param";

// Acquisition
const std::string ACQUISITION = "Acquisition";
const std::string INDEXACQUISITION = "AcquisitionIndex";
const std::string ACQUISITIONDATE = "Date";
const std::string ACQUISITIONTIME = "Time";
const std::string IMAGETYPE = "ImageType";
const std::string BITSPERPIXEL = "BitsPerPixel";
const std::string BYTESPERPIXEL = "BytesPerPixel";
const std::string AXE = "Axe";
const std::string FLAG = "UnsignedFlag";
const std::string SLICETHICKNESS = "SliceThickness";
const std::string NORMALDIR = "IsNormalDir";
const std::string ISMAIN = "IsMain";
const std::string IMG3DFORMAT = "ImageFormat";
const std::string UID = "UID";
const std::string NETID = "NetID";
const std::string LABOID = "LaboID";
const std::string DATESENDLABO = "SendToLaboAt";
const std::string DATERECEIVELABO = "ReceiveFromLaboAt";
const std::string DATESENDBDD = "SendToBDDAt";
const std::string DATEDISPORECONS = "DisponibilityAt";
const std::string ACQDBID = "DbID";
const std::string PATIENTSIZE = "PatientSize";
const std::string PATIENTWEIGTH = "PatientWeight";
const std::string RADIATIONS = "Radiations";
const std::string PRINTER = "Printer";
const std::string PRINTERCORPORATION = "PrinterCorp";
const std::string PATIENTPOSITION = "PatientPosition";
const std::string ACQUISITIONPARAM = "Param";

// Reconstruction
const std::string RECONSTRUCTION = "Reconstruction";
const std::string RECNAME = "OrganName";
const std::string STRUCTTYPE = "StructureType";
const std::string VISIBILITY = "IsVisible";
const std::string COLORR = "R";
const std::string COLORG = "G";
const std::string COLORB = "B";
// Same text as DOCOLORA but not the same sense: from a host alpha of 0.25 the model holds 0.25 in
// a reconstruction and 0.75 in a dictionary organ.
const std::string COLORA = "A";
const std::string FORMAT = "ReconstructionFormat";
const std::string ISCLOSED = "IsClosed";
const std::string ISAUTO = "IsAutomatic";
const std::string AVGVOLUME = "AvgVolume";
const std::string VOLUMESTDDEVIATI0N = "VolStdDeviation";
const std::string VOLUMEPERCENTCONFIDENCE = "VolPctConfidence";
const std::string RECTIME = "ReconstructionTime";
const std::string RECPATH = "Path";
const std::string RECDBID = "DbID";
const std::string ISMASKGENERATED = "MaskGenerated";
const std::string LEVEL = "Level";
const std::string LABEL = "Label";
const std::string ISMT = "MT";
const std::string IS3DGENERATED = "Generated3D";
const std::string TYPE3D = "Type3D";
const std::string RECDO = "DictionaryOrgan";
const std::string RECIMAGE = "Image";
const std::string RECONSTRUCTIONPARAM = "Param";

// Image
const std::string IMAGE = "Image";
const std::string IMGORIGINX = "OriginX";
const std::string IMGORIGINY = "OriginY";
const std::string IMGORIGINZ = "OriginZ";
const std::string IMGSPACINGX = "SpacingX";
const std::string IMGSPACINGY = "SpacingY";
const std::string IMGSPACINGZ = "SpacingZ";
// Kept apart from the origin keys because the model has both values: a host origin of -0.5 is
// stored as origin -0.5 and bufferBegin 0.
const std::string IMGBUFFERBEGINX = "BufferBeginX";
const std::string IMGBUFFERBEGINY = "BufferBeginY";
const std::string IMGBUFFERBEGINZ = "BufferBeginZ";
const std::string IMGBUFFERSIZEX = "BufferSizeX";
const std::string IMGBUFFERSIZEY = "BufferSizeY";
const std::string IMGBUFFERSIZEZ = "BufferSizeZ";
const std::string IMGPIXELTYPE = "PixelType";
const std::string IMGPATH = "Path";
const std::string IMGPARAM = "Param";
// Listed with the image keys, but the matching field, structAnat, belongs to the acquisition and
// points to a second image.
const std::string STRUCTANAT = "StructAnat";

// Frame
const std::string FRAME = "Frame";
const std::string FULLPATH = "FullPath";
const std::string ENDIANESS = "LittleEndian";
const std::string FRAMEPOSITIONX = "PositionX";
const std::string FRAMEPOSITIONY = "PositionY";
const std::string FRAMEPOSITIONZ = "PositionZ";
const std::string FRAMEPARAM = "Param";

// Pipeline
const std::string PIPELINE = "Pipeline";
const std::string PIPELINEPARAM = "Param";
// Same text as PONAME, as a Pipeline is a ProcessObject and inherits operatorName. The ROI and
// index keys also have equal texts in both groups.
const std::string PIPELINENAME = "OperatorName";
const std::string PIPELINESTRUCTURETYPE = "StructureType";
const std::string ISVALIDATEDASORGAN = "IsOutputImageValidatedAsOrgan";
const std::string ISUSINGROI = "IsUsingROI";
const std::string PIPELINEROI = "ROI";
const std::string PIPELINEINDEX = "Index";
const std::string PIPELINEPURPOSE = "Purpose";

// Link
const std::string LINK = "Link";
const std::string LINKPARAM = "Param";
// Each end of a link is an operator and a port, hence two pairs of keys.
const std::string LINKPOSRC = "SrcOp";
const std::string LINKPOSRCPORT = "SrcPort";
const std::string LINKPODEST = "DstOp";
const std::string LINKPODESTPORT = "DstPort";

// Process object
const std::string PROCESSOBJECT = "ProcessObject";
const std::string PROCESSOBJECTPARAM = "Param";
const std::string PROCESSOBJECTIMAGE = "Image";
const std::string PONAME = "OperatorName";
const std::string POINPUTPORTSNUMBER = "InputPortsNumber";
const std::string POOUTPUTPORTSNUMBER = "OutputPortsNumber";
const std::string POROI = "ROI";
const std::string POINDEX = "Index";
const std::string POUPTODATE = "UpToDate";

// Process object parameter
const std::string PROCESSOBJECTPARAMETER = "ProcessObjectParameter";
const std::string PROCESSOBJECTPARAMETERPARAM = "Param";
const std::string POPNAME = "IDName";
// Starts in lower case, unlike the other texts here; string comparison sees case, so it has to be
// written exactly so.
const std::string POPVALUE = "literalValue";

// Organ dictionary
const std::string DICTIONARY = "Dictionary";
const std::string DOORGAN = "Organ";
const std::string DOTYPE = "StructureType";
const std::string DOLABEL = "StructAnatLabel";
const std::string DOBELONGSTO = "BelongsTo";
const std::string DOISMEDICALSTRUCTURE = "IsMedicalStructure";
const std::string DOAOCOLOR = "AllOrgansColor";
// Same text as AVGVOLUME, for the dictionary's figure rather than a reconstruction's.
const std::string DOAVGCOLUME = "AvgVolume";
const std::string DOVOLSTDDEVIATION = "VolStdDeviation";
const std::string DOEXAMSNB = "ExamsNumber";
const std::string DOPOSITION = "Position";
const std::string DOICONPATH = "IconPath";
const std::string DOCOLORR = "R";
const std::string DOCOLORG = "G";
const std::string DOCOLORB = "B";
const std::string DOCOLORA = "A";
const std::string DOTEXTUREPATH = "TexturePath";
const std::string DOAVGTRIANGLENB = "AvgTriangleNumber";
const std::string DOSEGMIN = "SegmentationMin";
const std::string DOSEGMAX = "SegmentationMax";
const std::string DOMODALITY = "Modality";
const std::string DOSURFACEELASTICITY = "SurfaceElasticity";
const std::string DOSURFACERUPTURE = "SurfaceRupture";
const std::string DOINTERIORRUPTURE = "InteriorRupture";
const std::string DOCOMMENT = "Comment";
const std::string DOPARAM = "Param";

} // namespace kro
