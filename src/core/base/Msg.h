#pragma once
// The numbers of the error manager's messages, each named by what the message says. The
// numbers are the ones the message table (MessageTable.cpp) is kept in; a number is written
// only here.

namespace nr4 {

enum class Msg : int {
  CannotReadRecord = 1,
  WriteAccessDenied = 2,
  RecordAddedAddAnother = 3,
  CannotInsertRecord = 4,
  NoMatchAddNew = 5,
  CannotCloseFile = 6,
  ChangedByAnotherStation = 7,
  AnotherStationsChangesShown = 8, // changed by another station; its changes are now shown
  ChangedOrDeletedByAnotherStation = 9,
  ConfirmCancelChanges = 10,
  ConfirmDelete = 11,
  CannotCreateFile = 12,
  CannotDeleteRecord = 13,
  FormCannotDelete = 14,
  DuplicateKey = 15,
  ValueNotInFile = 16,
  ValueNotInList = 17,
  ValueOutOfRange = 18,
  ValueMustBeLower = 19,
  ValueMustBeHigher = 20,
  CannotLoadFile = 21,
  CannotReadPicture = 22,
  FormCannotInsert = 23,
  CannotFrameTransaction = 24,
  NoRecords = 25,
  CannotOpenFile = 26,
  ProcedureNotDefined = 27,
  CannotUpdateRecord = 28,
  CannotRepairKey = 29,
  KeyMustBeRebuilt = 30,
  RecordHeldByAnotherStation = 31,
  ReferencedRecordNotDeleted = 33,
  ReferencedFieldsReset = 34,
  AutoNumberFailedTryAgain = 35,
  DeleteFailedTryAgain = 36,
  UpdateFailedTryAgain = 37,
  SaveChanges = 38,
  StartAgainFromEnd = 39,       // the beginning of the file was reached
  StartAgainFromBeginning = 40, // the end of the file was reached
  FormCannotUpdate = 41,
  FileUsedBeforeOpened = 42,
  CannotOpenView = 43,
  ColumnCannotSearch = 44,
  CannotSendMail = 45,
  CannotReachNewsServer = 46,
  NetworkConnectionFailed = 47,
  NotAPicture = 48,
  PictureEndsEarly = 49,
  UnknownDrawingCommand = 50,
  NoMemoryForPicture = 51,
  CannotOpenReport = 52,
  CannotPrintReport = 53,
  FileBusyTryAgain = 54, // a file stayed locked by another program past the wait
};

} // namespace nr4
