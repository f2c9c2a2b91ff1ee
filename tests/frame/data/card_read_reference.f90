! Reference reads of card images: for each case of the case table (a format, a number of single-
! precision values and a card image between [ and ]) the image is put in a 100-character card and
! read with the format; the I/O status and the bits of every value are written.
program card_read_reference
  implicit none
  character(len=200) :: line
  character(len=100) :: card
  character(len=60) :: fmt
  real :: v(20)
  integer :: n, ios, k, ncase, last
  ncase = 0
  do
    read (*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    if (line(1:1) == '#' .or. len_trim(line) == 0) cycle
    fmt = line(1:60)
    read (*, *) n
    read (*, '(A)') line
    last = index(line, ']', back=.true.)
    card = line(2:last-1)
    v = 0.0
    read (card, fmt, iostat=ios) (v(k), k = 1, n)
    ncase = ncase + 1
    if (ios > 0) ios = 1
    write (*, '(A,I4,I4)') 'CASE', ncase, ios
    do k = 1, n
      write (*, '(Z8.8)') transfer(v(k), 0)
    end do
  end do
end program card_read_reference
