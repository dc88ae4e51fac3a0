/*
 * Keeps the module's texts in one constant table and finds them by number. FindModuleString walks
 * the table and returns the stored literal; LoadModuleString copies that literal into a caller's
 * string. The message reporter takes the low 16 bits of a message code as the id, so an id used in
 * a code must fit in them: 0x03000D1D leads to 0x0D1D = 3357, "System is low on memory." Nothing
 * here is written after start-up, so lookups need no lock.
 */
#include "dataserver/foundation/ModuleStrings.h"

namespace {

// One numbered text. Many texts are printf formats, and their conversions are a contract with each
// caller: changing their number, order or type means changing the calls as well. Entry 3267 takes
// an int precision and a double three times over; with precision 2 and the values 1.5, 0 and 1 it
// shows 1.50 and the range 0.00 ... 1.00. Entries 4090 and 4092 mark their insert with %1 instead,
// which is not a printf conversion. Entries such as 4128 hold a long prompt and a short title,
// parted by a line break.
struct ModuleString {
  UINT id;
  const char* text;
};

// One entry per string the data server shows; ascending ids.
const ModuleString kStrings[] = {
    {3218, "Calculation with empty image is impossible."},
    {3220, "Invalid source operand!"},
    {3225, "Can not create directory \"%s\"."},
    {3227, "Can not create the new view window."},
    {3230, "Unable to create the window."},
    {3235, "Can not find a fixed drive with enough free space"},
    {3236, "Can not move the file\n%s\nto\n%s"},
    {3237, "%s\nCan not open file."},
    {3239, "There is no scan parameter infomation for the image.\nImported file?"},
    {3261, "System configuration problem!\nThe Deconvolution components can not be found."},
    {3262, "Don't know what to print !"},
    {3266, "There is already a dye \"%s\" in the folder \"%s\"\nOverwrite existing entry?"},
    {3267, "%.*lf \n Value is out of range \n (  %.*lf ... %.*lf )"},
    {3269, "Can not read from database \" %s \""},
    {3270, "Can not write to database \" %s \""},
    {3272, "Database access error "},
    {3280, "Internal program error.\nModule: Image Operations"},
    {3281, "Internal program error loading database resource."},
    {3282, "Internal program error, building splitter windows."},
    {3284, "Internal program error.\nInvalid parameter for save image!"},
    {3287, "Invalid document template detected on calculation."},
    {3296, "Invalid parameter for create image window!"},
    {3304, "Invalid parameter for histogram calculation."},
    {3306, "Invalid parameter for initialize a xy-plane of a image to zero."},
    {3309, "Invalid parameter for lookup table."},
    {3311, "Invalid parameter for profile calculation."},
    {3314, "Invalid parameters for read camera parameters"},
    {3316, "Invalid parameter for file read from image file"},
    {3321, "Invalid parameters for render series operation."},
    {3329, "Invalid parameter at ole call."},
    {3331, "Invalid parameter on calculating point distance."},
    {3332, "Invalid parameter for preparing image output."},
    {3333, "Invalid parameter on painting image."},
    {3334, "Invalid parameter on translation between image and screen coordinates."},
    {3335, "Invalid parameter on translation between screen and image coordinates."},
    {3336, "Invalid parameter on building image object."},
    {3337, "Invalid parameter for retriving data from the image pixel memory."},
    {3338, "Invalid parameter on read image file."},
    {3340, "Invalid parameter on write image file."},
    {3343, "Invalid parameter for bytemap stretching."},
    {3344, "Invalid image paint mode specified."},
    {3345, "Wrong dimensions of input data at ole call. "},
    {3357, "System is low on memory."},
    {3365, "\"%s\" is not a valid KQV - file."},
    {3367, "\"%s\"\nis not a valid directory.\nCreate?"},
    {3368, "\"%s\" is not a valid camera parameter file."},
    {3373, "Internal program error!\nThe data of an array could not be reached."},
    {3375, "No access to microscope hardware"},
    {3376, "No access to image data!"},
    {3378, "No access to vector overlay!"},
    {3384, "No dye name was specified"},
    {3385, "%s\nNo export filter for this format."},
    {3389, "%s\nNo import filter for this format."},
    {3393, "No pixel data for file export."},
    {3395, "No current image window\nClick to select an image window. "},
    {3397, "No current image window\nOpen new image by scanning\nor load an image from archive."},
    {3398, "No scan parameter infomation."},
    {3399, "Internal program error!\nSession root object not available!"},
    {3401, "Image document contains no valid scan data."},
    {3402, "Warning !\nThe recordset does not contain all expected informations.\nReuse of parameters for scanning will probably not work."},
    {3419, "%s\nOut of disk space."},
    {3423, "Abnormal termination of a program thread"},
    {3443, "Can not build the statusbar for the new Window."},
    {3425, "Images with variable x-dimensions are not supported."},
    {3426, "Images with variable y-dimensions are not supported."},
    {3427, "Reuse of parameters is not possible while scanning"},
    {3436, "No drive found with enough free disk space."},
    {3449, "User interface program unable to connect to Cirvexon display module. "},
    {3450, "User interface program unable to connect to hardware control program. "},
    {3452, "Unable to delete dye \"%s\" in folder \"%s\""},
    {3453, "Unable to delete folder \"%s\""},
    {3455, "%s\nUnable to import from this file."},
    {3459, "Unable to open database. \n%s"},
    {3462, "%s\nUnable to read from image file."},
    {3473, "Unable to save the spectrum to the database\nPlease try a different name."},
    {3481, "%s\nUnable to write to image file."},
    {3487, "The database\n%s\nwas generated with an older program version.\nSave to this database requires a conversion\nto the actual database format.\nDo you want to convert the database?"},
    {3490, "A voxel size must lie between 1e-20 m and 1 m."},
    {3491, "The image stayed locked too long; the image data could not be reached."},
    {3713, "Bleach region out of scan field!"},
    {3714, "Unable to generate the ROI mask\nDo you want to scan the whole image area?"},
    {3715, "Can not construct a name for the temporary file\nfor database conversion."},
    {3716, "Unable to determine the value in the edit field."},
    {3575, "Mono"},
    {3803, "Colors"},
    {3828, "Bleach end"},
    {3829, "Bleach start"},
    {3830, "Time interval changed to %0.3lf s."},
    {3903, "Warning\n \nThe requested memory size of %0.1lf MByte\nexceeds the half of the size of the physical memory\nof the computer ( %0.1lf MByte )\n \nContinue?"},
    {3904, "Warning\n \nThe requested memory size of %0.1lf MByte\nexceeds the size of the physical memory\nof the computer ( %0.1lf MByte )\n \nIf continue is selected, this will slow down the system.\n \nContinue?"},
    {3924, "No bleach region defined!"},
    {3999, "OFF"},
    {4051, "Scanning"},
    {4057, "Ready"},
    {4090, "Save changes in \"%1\"?"},
    {4092, "Save \"%1\"?"},
    {4114, "There is an empty ROI. Continue?"},
    {4128, "Shows or hides the statusbar\nToggle statusbar"},
    {1467, "Selects the display colour of a channel\nSelect the channel color"},
    {1470, "Shows the channels in monochrome or in colour\nToggle monochrome display"},
    {1472, "Uses the channel for the display\nUse channel for display"},
    {4237, "Untitled"},
    {4096, "x"},
    {4097, "y"},
    {4098, "z"},
    {4239, " Version "},
    {4390, "Virtual address space exceeded!\nUse the disk for temporary files: Options - Settings - Temporary Files - Use Disk."},
    {4429, "File size limit of 4 GByte reached!"},
};

}  // namespace

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed or written to. Callers that want to change the text take a copy through LoadModuleString.
const char* FindModuleString(UINT id) {
  // Compares entry by entry and does not rely on order, because the ids are not sorted throughout:
  // 3443 stands before 3425, 3575 follows 3716, and 1467 follows 4128. A binary search would miss
  // entries unless the table were sorted first. Should an id appear twice, the entry nearer the
  // top answers.
  for (const ModuleString& entry : kStrings)
    if (entry.id == id) return entry.text;
  // An unknown number, 0 included, ends here. In a report without system text, such a number
  // finally shows as the reporter's "Out of Memory" text, so a new message code needs its entry in
  // the table.
  return nullptr;
}

// Gives the caller its own copy. The string is emptied before the search, so an unknown id cannot
// leave an earlier text standing in a reused string.
bool LoadModuleString(UINT id, CSafeString& out) {
  out.Empty();
  const char* text = FindModuleString(id);
  if (!text) return false;
  // False here means that the copy failed although the id exists, so the result alone does not
  // tell a missing string from a failed assignment.
  return out.Assign(text) != 0;
}
